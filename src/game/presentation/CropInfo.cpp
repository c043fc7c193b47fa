#include "game/presentation/CropInfo.h"

void CropInfo::SetWrong() {}
