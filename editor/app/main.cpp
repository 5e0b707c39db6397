#include "zeConductorApp.h"

wxIMPLEMENT_APP(zeConductorApp);
