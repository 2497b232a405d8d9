// The main of every test executable: runs the test its first argument names.
#include "tests/support/testsupport.h"

int main(int argc, char **argv)
{
    return tests::runRegisteredTest(argc, argv);
}
