// A stand-in for the workbook reader program that never finishes: it writes nothing and sleeps for a minute,
// for the tests of the deadline on the reader.
#include <unistd.h>

int main() {
    ::sleep(60);
    return 0;
}
