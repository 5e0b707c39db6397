// zelvanplayersdl2: runs one project in SDL windows.
#include "zePlayer.h"

#include "foundation/zeFloatingPoint.h"

int main(int argc, char** argv)
{
    zeFlushSubnormals();
    return PlayerMain(argc, argv);
}
