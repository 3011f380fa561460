#include "output/sheet/sheet_document.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>

#include "output/sheet/sheet_layout.h"

namespace orvel::sheet {

namespace {

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

bool WriteDocument(Format format, const std::string& title, const std::string& version, std::string& document,
                   std::string& why, const std::function<void(cairo_t*)>& draw) {
  document.clear();
  cairo_surface_t* surface =
      format == Format::kPdf ? cairo_pdf_surface_create_for_stream(Append, &document, kPageWidth, kPageHeight)
                             : cairo_svg_surface_create_for_stream(Append, &document, kPageWidth, kPageHeight);
  if (format == Format::kPdf) {
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, ("orvel " + version).c_str());
  } else {
    cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PT);
  }
  cairo_t* cr = cairo_create(surface);
  draw(cr);
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    why = std::string("cairo: ") + cairo_status_to_string(status);
    return false;
  }
  return true;
}

void Pen::Colour(int screen_colour) {
  const Rgb c = PaperColour(screen_colour);
  cairo_set_source_rgb(cr_, c.r / 255.0, c.g / 255.0, c.b / 255.0);
}

void Pen::Font(double size, bool bold) {
  cairo_set_font_face(cr_, bold ? fonts_.bold : fonts_.regular);
  cairo_set_font_size(cr_, size);
}

double Pen::Width(const std::string& text) {
  cairo_text_extents_t e;
  cairo_text_extents(cr_, text.c_str(), &e);
  return e.x_advance;
}

void Pen::Text(double x, double y, const std::string& text, Align align) {
  const double w = align == Align::kLeft ? 0 : Width(text);
  cairo_move_to(cr_, align == Align::kRight ? x - w : align == Align::kCentre ? x - w / 2 : x, y);
  cairo_show_text(cr_, text.c_str());
}

}  // namespace orvel::sheet
