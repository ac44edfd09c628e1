#include "app/veltaris_app.h"

void VeltarisApp::setup_references_tab()
{
}

void VeltarisApp::setup_trials_tab()
{
}

void VeltarisApp::setup_recommendations_tab()
{
}

void VeltarisApp::setup_cross_tab()
{
}
