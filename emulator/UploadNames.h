#pragma once

#include "emulator/Refusals.h"

#include <QString>

#include <optional>

// The register takes firmware images in "/ext/bin" only under their fixed
// names (740RU300.bin, 8266WFB1.bin, 8266WFB2.bin) and pictures in
// "/base/pic" only as 8.3 names ending in ".bmp"; case does not matter.
std::optional<TRefusal> UploadNameRefusal(const QString &path);
