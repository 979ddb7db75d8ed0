#pragma once

// Result codes of the kernel calls the stand-in offers.
typedef int kern_return_t;

#define KERN_SUCCESS 0
#define KERN_INVALID_ARGUMENT 4
