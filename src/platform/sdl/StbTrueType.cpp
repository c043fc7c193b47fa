// The one place the TrueType reader and rasteriser are compiled.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
