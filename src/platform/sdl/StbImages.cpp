// The one place the PNG reader and writer are compiled. Only PNG is read: the sprites are PNG,
// and every other format would be code that never runs.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
