#include "app/veltaris_app.h"

void VeltarisApp::setup_qa_tab()
{
}
