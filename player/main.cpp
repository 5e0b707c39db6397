// zelvanplayersdl2: runs one project in SDL windows.
#include "zePlayer.h"

int main(int argc, char** argv)
{
    return PlayerMain(argc, argv);
}
