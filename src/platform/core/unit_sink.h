// unit_sink.h - where the code-page conversions put their output.
#ifndef ZNVGDI_UNIT_SINK_H
#define ZNVGDI_UNIT_SINK_H

#include <cstddef>

namespace znvgdi {

// Where converted units go: up to `capacity` of them are stored, all are
// counted, so one pass serves the size query and the conversion.
template <class Unit>
struct Sink {
    Unit *out;
    size_t capacity;
    size_t count = 0;
    void put(Unit unit)
    {
        if (count < capacity)
            out[count] = unit;
        ++count;
    }
};

}  // namespace znvgdi

#endif  // ZNVGDI_UNIT_SINK_H
