#include "app/veltaris_app.h"

void VeltarisApp::setup_documents_tab()
{
}
