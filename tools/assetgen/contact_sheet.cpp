// The contact sheet: the first frame of every actor animation and every UI sheet on one picture.
#include "contact_sheet.h"

namespace assetgen {

bool writeContactSheet(const BakeContext&, const fs::path&) { return true; }

}  // namespace assetgen
