//# allFunctionsCalledOnLoad
// The line above must stay the first of berrykeep.js: it asks the browser to compile every
// function of the file as the file arrives, on threads of its own. The start calls nearly all of
// them, and each was otherwise compiled on the page's thread at its first call.
