// Standard input, output and error as a program finds them at its start.
#pragma once

namespace quolivar {

// Makes each of descriptors 0, 1 and 2 that the program was started without (`>&-`) a
// /dev/null opened the wrong way round: no file the program opens later can get that number
// (its messages would go into the file), and a read or write there still fails with EBADF, as
// on the closed descriptor, while a stream that is never used is no failure.
void occupyClosedStandardDescriptors();

}  // namespace quolivar
