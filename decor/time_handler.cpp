/*
 * Copies three numbers from the scene data into public fields and does nothing else.
 */
#include "decor/time_handler.hpp"

#include "platform/base/fields.hpp"

namespace sc {

void TimeHandler::read_fields(const Fields& f) {
    f_Seconds = f.get_float("f_Seconds", 0);
    f_Munites = f.get_float("f_Munites", 0);
    f_Miliseconds = f.get_float("f_Miliseconds", 0);
}

}  // namespace sc
