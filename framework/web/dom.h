#pragma once

#include <cstddef>
#include <cstdint>

// The functions of dom.js, the page's side of the backend. Texts are UTF-8 bytes with their
// count; elements are known by the handle that made them, 0 meaning none.
extern "C" {

using DomHandle = std::int32_t;

DomHandle vemol_dom_window_create(const char* title, std::size_t titleLength, void* peer);
// kind as DomKind below.
DomHandle vemol_dom_control_create(DomHandle window, std::int32_t kind, std::int32_t id,
                                   const char* text, std::size_t textLength, std::int32_t x,
                                   std::int32_t y, std::int32_t width, std::int32_t height,
                                   std::int32_t inputLimit, const char* name,
                                   std::size_t nameLength, void* peer);
void vemol_dom_detach(DomHandle element);
void vemol_dom_remove(DomHandle element);

void vemol_dom_window_fit(DomHandle window, std::int32_t width, std::int32_t height);
void vemol_dom_window_show(DomHandle window);
void vemol_dom_window_close(DomHandle window);
// Ends the program with exitCode once the handler that runs now is done.
void vemol_dom_end_program(std::int32_t exitCode);

std::size_t vemol_dom_field_length(DomHandle field);
void vemol_dom_field_read(DomHandle field, char* out, std::size_t length);
void vemol_dom_field_write(DomHandle field, const char* text, std::size_t length);

// icon: 0 stop, 1 warning; returns 0 OK, 1 Yes, 2 No.
std::int32_t vemol_dom_message_box(const char* text, std::size_t textLength, const char* title,
                                   std::size_t titleLength, std::int32_t icon, std::int32_t yesNo);

void vemol_dom_view_file(const char* name, std::size_t nameLength, const char* text,
                         std::size_t textLength, const unsigned char* bytes, std::size_t byteCount,
                         std::int32_t offerDownload);
}

namespace vemol::web {

enum class DomKind : std::int32_t { pushButton = 0, label = 1, groupBox = 2, editField = 3 };

}  // namespace vemol::web
