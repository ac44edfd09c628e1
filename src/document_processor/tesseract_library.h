#pragma once

#include <tesseract/capi.h>

#include <memory>

namespace document_processor {

// The text recogniser's functions, reached through its C interface in a library opened only when
// the first scanned page is read: most documents have none, and a program that never reads one
// neither waits for the library nor keeps it in memory.
struct TesseractLibrary {
    decltype(&TessBaseAPICreate) create = nullptr;
    decltype(&TessBaseAPIDelete) destroy = nullptr;
    decltype(&TessBaseAPIInit3) init = nullptr;
    decltype(&TessBaseAPISetVariable) set_variable = nullptr;
    decltype(&TessBaseAPISetPageSegMode) set_page_seg_mode = nullptr;
    decltype(&TessBaseAPIDetectOrientationScript) detect_orientation = nullptr;
    decltype(&TessBaseAPISetImage) set_image = nullptr;
    decltype(&TessBaseAPISetSourceResolution) set_source_resolution = nullptr;
    decltype(&TessBaseAPIRecognize) recognize = nullptr;
    decltype(&TessBaseAPIGetIterator) result_iterator = nullptr;
    decltype(&TessResultIteratorDelete) delete_result_iterator = nullptr;
    decltype(&TessResultIteratorNext) next = nullptr;
    decltype(&TessResultIteratorGetUTF8Text) iterator_text = nullptr;
    decltype(&TessResultIteratorGetPageIteratorConst) page_iterator = nullptr;
    decltype(&TessPageIteratorBoundingBox) bounding_box = nullptr;
    decltype(&TessPageIteratorIsAtFinalElement) is_at_final_element = nullptr;
    decltype(&TessDeleteText) delete_text = nullptr;
    decltype(&TessBaseAPIGetLoadedLanguagesAsVector) loaded_languages = nullptr;
    decltype(&TessDeleteTextArray) delete_text_array = nullptr;
    decltype(&TessBaseAPIClear) clear = nullptr;
    decltype(&TessBaseAPIEnd) end = nullptr;
    decltype(&TessMonitorCreate) monitor_create = nullptr;
    decltype(&TessMonitorDelete) monitor_delete = nullptr;
    decltype(&TessMonitorSetCancelFunc) monitor_set_cancel = nullptr;
    decltype(&TessMonitorSetCancelThis) monitor_set_cancel_this = nullptr;
    // From the OpenMP runtime the recogniser loads; absent when it was built without one.
    void (*set_max_active_levels)(int) = nullptr;
};

// The library opened from `file` with every function found, or nullptr. It stays loaded.
std::unique_ptr<const TesseractLibrary> open_tesseract_library(const char* file);

// The process's recogniser library, opened on the first call (from any thread); nullptr when it
// is not installed. Its notes go nowhere: the file they are written to is one setting of the whole
// library, made here once, before any recogniser reads a page.
const TesseractLibrary* tesseract_library();

}  // namespace document_processor
