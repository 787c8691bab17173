// Timer1Timer: one tick of the game clock.
#include "ui/form.h"

namespace delvaro {

void TForm1::Timer1Timer() {}

}  // namespace delvaro
