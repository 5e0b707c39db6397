// A library in the resources folder without factory functions: it loads, but
// makes nothing.
extern "C" int zeTestNoFactory()
{
    return 1;
}
