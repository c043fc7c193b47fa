#pragma once

#include <string>

// The tile kinds. The numbers are stored in saved boards and must not change.
enum class FieldType { Empty = 0, Crop = 1, Human = 2, Monster = 3, Chest = 4 };

// The kind's name, or its number for a value that names no kind.
[[nodiscard]] std::string FieldTypeName(FieldType type);
