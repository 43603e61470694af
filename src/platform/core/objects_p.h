// objects_p.h - the handle table's steps, for its tests only: the
// library's other sources do not include this header.
#ifndef ZNVGDI_OBJECTS_P_H
#define ZNVGDI_OBJECTS_P_H

#include "objects.h"

namespace znvgdi {

// The kind that a handle's value names (whether or not it is live).
ObjectKind KindOfHandle(HGDIOBJ handle);

}  // namespace znvgdi

#endif  // ZNVGDI_OBJECTS_P_H
