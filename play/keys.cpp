// FormKeyDown: the command keys, then the arrows.
#include "ui/form.h"

namespace delvaro {

void TForm1::FormKeyDown(uint16_t, ShiftState) {}

}  // namespace delvaro
