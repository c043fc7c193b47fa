#pragma once

#include <string>
#include <string_view>

// Outside text (an option, a script's word or path) as a message echoes it: in double quotes,
// with control characters, quotes and backslashes escaped, so that what is echoed can never
// steer the terminal it is printed on.
[[nodiscard]] std::string QuotedText(std::string_view text);
