#include "app/veltaris_app.h"

void VeltarisApp::setup_limits_tab()
{
}
