#include "document_processor/tesseract_library.h"

#include <dlfcn.h>

namespace document_processor {

namespace {

template <typename Function>
bool resolve(void* handle, const char* name, Function& function)
{
    // The cast takes its type from the table's field; dlsym knows only the name, so a wrong
    // signature would go unnoticed here.
    function = reinterpret_cast<Function>(dlsym(handle, name));
    return function != nullptr;
}

}  // namespace

std::unique_ptr<const TesseractLibrary> open_tesseract_library(const char* file)
{
    // Local binding: the recogniser's symbols and those of the libraries it brings stay out of the
    // program's own lookups.
    void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        return nullptr;
    }
    auto library = std::make_unique<TesseractLibrary>();
    const bool complete = resolve(handle, "TessBaseAPICreate", library->create)
                          && resolve(handle, "TessBaseAPIDelete", library->destroy)
                          && resolve(handle, "TessBaseAPIInit3", library->init)
                          && resolve(handle, "TessBaseAPISetVariable", library->set_variable)
                          && resolve(handle, "TessBaseAPISetPageSegMode", library->set_page_seg_mode)
                          && resolve(handle, "TessBaseAPIDetectOrientationScript", library->detect_orientation)
                          && resolve(handle, "TessBaseAPISetImage", library->set_image)
                          && resolve(handle, "TessBaseAPISetSourceResolution", library->set_source_resolution)
                          && resolve(handle, "TessBaseAPIRecognize", library->recognize)
                          && resolve(handle, "TessBaseAPIGetIterator", library->result_iterator)
                          && resolve(handle, "TessResultIteratorDelete", library->delete_result_iterator)
                          && resolve(handle, "TessResultIteratorNext", library->next)
                          && resolve(handle, "TessResultIteratorGetUTF8Text", library->iterator_text)
                          && resolve(handle, "TessResultIteratorGetPageIteratorConst", library->page_iterator)
                          && resolve(handle, "TessPageIteratorBoundingBox", library->bounding_box)
                          && resolve(handle, "TessPageIteratorIsAtFinalElement", library->is_at_final_element)
                          && resolve(handle, "TessDeleteText", library->delete_text)
                          && resolve(handle, "TessBaseAPIGetLoadedLanguagesAsVector", library->loaded_languages)
                          && resolve(handle, "TessDeleteTextArray", library->delete_text_array)
                          && resolve(handle, "TessBaseAPIClear", library->clear)
                          && resolve(handle, "TessBaseAPIEnd", library->end)
                          && resolve(handle, "TessMonitorCreate", library->monitor_create)
                          && resolve(handle, "TessMonitorDelete", library->monitor_delete)
                          && resolve(handle, "TessMonitorSetCancelFunc", library->monitor_set_cancel)
                          && resolve(handle, "TessMonitorSetCancelThis", library->monitor_set_cancel_this);
    if (!complete) {
        dlclose(handle);
        return nullptr;
    }
    // A handle's lookup also searches the libraries it loaded, the OpenMP runtime among them.
    resolve(handle, "omp_set_max_active_levels", library->set_max_active_levels);
    return library;
}

namespace {

std::unique_ptr<const TesseractLibrary> open_quiet_library()
{
    auto library = open_tesseract_library(VELTARIS_TESSERACT_LIBRARY);
    if (library) {
        // The setting is shared by every recogniser of the process, but only reached through one.
        TessBaseAPI* api = library->create();
        if (api) {
            library->set_variable(api, "debug_file", "/dev/null");
            library->destroy(api);
        }
    }
    return library;
}

}  // namespace

const TesseractLibrary* tesseract_library()
{
    static const std::unique_ptr<const TesseractLibrary> library = open_quiet_library();
    return library.get();
}

}  // namespace document_processor
