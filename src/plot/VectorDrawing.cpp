/*
 * Records canvas calls in a list and writes that list out as an SVG or PDF document. Each entry
 * keeps the stroke or fill colour current at its call, so later colour changes do not affect it.
 * Pixels set singly go into one shared bitmap instead, and a single Pixels entry marks its place
 * in the list. raster() crops that bitmap to the area that was set, and both writers embed the
 * crop when they reach the entry. List order is paint order.
 */
#include "VectorDrawing.h"

#include "PngEncoding.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

// The baseline of a 10-unit monospaced font below the top of its 9-pixel cell.
constexpr double kTextBaseline = 7.5;

// Six significant digits without trailing zeros: 12.50 becomes 12.5 and 3.0 becomes 3.
std::string number(double v) {
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%.6g", v);
  return text.data();
}

// Adding 0.5 before the cast rounds to the nearest byte: 0.5 gives 128. The clamp keeps each
// result to two hex digits, which svgColour's buffer of eight characters relies on.
int byteOf(double component) {
  return static_cast<int>(std::clamp(component, 0.0, 1.0) * 255.0 + 0.5);
}

std::string svgColour(const RGBAColor& c) {
  std::array<char, 8> text{};
  std::snprintf(text.data(), text.size(), "#%02x%02x%02x", byteOf(c.red), byteOf(c.green),
                byteOf(c.blue));
  return text.data();
}

// Each input character is looked at once, so the ampersand of an inserted entity is not escaped
// again. Other bytes, UTF-8 sequences among them, pass unchanged.
std::string xmlEscaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
    case '&':
      out += "&amp;";
      break;
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    case '"':
      out += "&quot;";
      break;
    default:
      out += c;
    }
  }
  return out;
}

std::string base64(const std::string& bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  // Three bytes become 24 bits and then four digits of 6 bits. A short last group is filled with
  // zero bits, and n bytes give n + 1 digits before the padding: the single byte `A` becomes
  // `QQ==`.
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    std::uint32_t v = 0;
    for (std::size_t k = 0; k < 3; ++k)
      v = (v << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
    for (std::size_t k = 0; k < 4; ++k)
      out += k <= n ? kDigits[(v >> (18 - 6 * k)) & 63] : '=';
  }
  return out;
}

// A PDF string literal: parentheses and backslashes escaped, other bytes kept as they are.
std::string pdfString(const std::string& text) {
  std::string out = "(";
  for (const char c : text) {
    // An unescaped, unbalanced parenthesis would end the literal early or let it run into the
    // operators after it.
    if (c == '(' || c == ')' || c == '\\') out += '\\';
    out += c;
  }
  return out + ")";
}

// `op` chooses what the colour applies to: RG sets the stroke colour, rg the fill colour.
std::string pdfColour(const RGBAColor& c, const char* op) {
  return number(std::clamp(c.red, 0.0, 1.0)) + ' ' + number(std::clamp(c.green, 0.0, 1.0)) + ' ' +
         number(std::clamp(c.blue, 0.0, 1.0)) + ' ' + op + '\n';
}

// An ellipse as four cubic curves, in the flipped coordinates of the page's content.
std::string pdfEllipse(const OvalBox& o) {
  // 4/3 * (sqrt(2) - 1): control points at this share of the radius make a cubic follow a quarter
  // circle closely. The path starts and ends at the rightmost point and carries no paint operator,
  // which the caller must add.
  constexpr double k = 0.5522847498;
  const double rx = o.width / 2, ry = o.height / 2;
  const double cx = o.x + rx, cy = o.y + ry;
  const auto p = [](double x, double y) { return number(x) + ' ' + number(y) + ' '; };
  return p(cx + rx, cy) + "m\n" + p(cx + rx, cy + k * ry) + p(cx + k * rx, cy + ry) +
         p(cx, cy + ry) + "c\n" + p(cx - k * rx, cy + ry) + p(cx - rx, cy + k * ry) +
         p(cx - rx, cy) + "c\n" + p(cx - rx, cy - k * ry) + p(cx - k * rx, cy - ry) +
         p(cx, cy - ry) + "c\n" + p(cx + k * rx, cy - ry) + p(cx + rx, cy - k * ry) +
         p(cx + rx, cy) + "c\n";
}

} // namespace

// Sizes below 1 are raised to 1 so that the bitmap has pixels. m_left and m_top start beyond any
// valid pixel, so the first one set replaces them. m_width and m_height must be declared before
// the members initialised from them.
VectorDrawing::VectorDrawing(int width, int height)
    : m_width(std::max(width, 1)), m_height(std::max(height, 1)), m_pixels(m_width, m_height),
      m_left(m_width), m_top(m_height) {}

void VectorDrawing::strokeLine(double x0, double y0, double x1, double y1) {
  m_calls.emplace_back(Line{x0, y0, x1, y1, m_stroke});
}

void VectorDrawing::fillRect(const Rect& r) {
  m_calls.emplace_back(Box{r, m_fill, true});
}

void VectorDrawing::frameRect(const Rect& r) {
  m_calls.emplace_back(Box{r, m_stroke, false});
}

// The boxes are copied, because a span does not own them and the document is written later.
void VectorDrawing::drawOvals(std::span<const OvalBox> ovals) {
  m_calls.emplace_back(Ovals{{ovals.begin(), ovals.end()}, m_stroke, m_fill});
}

void VectorDrawing::setPixel(int x, int y, const RGBAColor& color) {
  // Pixels outside are dropped before they can widen the bounds that raster() uses to read the
  // bitmap.
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
  // A negative m_right means that no pixel has been set yet. The entry is added just once, so
  // pixels set after other calls still appear at the first pixel's place in the paint order.
  if (m_right < 0) m_calls.emplace_back(Pixels{});
  m_pixels.setPixel(x, y, color);
  m_left = std::min(m_left, x);
  m_top = std::min(m_top, y);
  m_right = std::max(m_right, x);
  m_bottom = std::max(m_bottom, y);
}

// No font is consulted: each byte counts as one cell, and both writers use a monospaced font of
// size 10 to match.
TextSize VectorDrawing::measureText(const std::string& text) {
  return {kCellWidth * static_cast<double>(text.size()), kCellHeight};
}

void VectorDrawing::drawText(const std::string& text, double x, double y) {
  m_calls.emplace_back(Text{text, x, y, m_fill});
}

std::optional<VectorDrawing::Raster> VectorDrawing::raster() const {
  if (m_right < 0) return std::nullopt;
  // The bounds are inclusive, hence the + 1: columns 3 to 7 make an image 5 wide.
  Raster raster{m_left, m_top, ImageCanvas(m_right - m_left + 1, m_bottom - m_top + 1)};
  for (int y = m_top; y <= m_bottom; ++y)
    for (int x = m_left; x <= m_right; ++x) {
      const std::uint32_t argb = m_pixels.pixel(x, y);
      raster.image.setPixel(x - m_left, y - m_top,
                            {((argb >> 16) & 0xff) / 255.0, ((argb >> 8) & 0xff) / 255.0,
                             (argb & 0xff) / 255.0, 1.0});
    }
  return raster;
}

std::string svgOf(const VectorDrawing& drawing) {
  const std::string w = std::to_string(drawing.width());
  const std::string h = std::to_string(drawing.height());
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<svg xmlns=\"http://www.w3.org/2000/svg\" "
                    "xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.1\" width=\"" +
                    w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + ' ' + h + "\">\n";
  for (const VectorDrawing::Call& call : drawing.calls()) {
    if (const auto* line = std::get_if<VectorDrawing::Line>(&call)) {
      // Half-pixel centres, so that a one-pixel line covers the pixels the PNG paints.
      out += "<line x1=\"" + number(line->x0 + 0.5) + "\" y1=\"" + number(line->y0 + 0.5) +
             "\" x2=\"" + number(line->x1 + 0.5) + "\" y2=\"" + number(line->y1 + 0.5) +
             "\" stroke=\"" + svgColour(line->color) + "\" stroke-width=\"1\"/>\n";
    } else if (const auto* box = std::get_if<VectorDrawing::Box>(&call)) {
      // A filled box covers whole pixels, but an outline is centred on its path. Moving it in by
      // half a pixel and shortening it by one keeps the stroke inside: a box from 0 to 10 is
      // stroked from 0.5 to 9.5 and so covers 0 to 10.
      const Rect& r = box->r;
      if (box->filled)
        out += "<rect x=\"" + number(r.left) + "\" y=\"" + number(r.top) + "\" width=\"" +
               number(r.right - r.left) + "\" height=\"" + number(r.bottom - r.top) + "\" fill=\"" +
               svgColour(box->color) + "\"/>\n";
      else
        out += "<rect x=\"" + number(r.left + 0.5) + "\" y=\"" + number(r.top + 0.5) +
               "\" width=\"" + number(r.right - r.left - 1) + "\" height=\"" +
               number(r.bottom - r.top - 1) + "\" fill=\"none\" stroke=\"" + svgColour(box->color) +
               "\" stroke-width=\"1\"/>\n";
    } else if (const auto* ovals = std::get_if<VectorDrawing::Ovals>(&call)) {
      out += "<g stroke=\"" + svgColour(ovals->stroke) + "\" fill=\"" + svgColour(ovals->fill) +
             "\">\n";
      for (const OvalBox& o : ovals->boxes)
        out += "<ellipse cx=\"" + number(o.x + o.width / 2) + "\" cy=\"" +
               number(o.y + o.height / 2) + "\" rx=\"" + number(o.width / 2) + "\" ry=\"" +
               number(o.height / 2) + "\"/>\n";
      out += "</g>\n";
    } else if (const auto* text = std::get_if<VectorDrawing::Text>(&call)) {
      // Recorded text positions are the top of the cell while SVG places the baseline, so y = 20
      // is written as 27.5.
      out += "<text x=\"" + number(text->x) + "\" y=\"" + number(text->y + kTextBaseline) +
             "\" font-family=\"monospace\" font-size=\"10\" fill=\"" + svgColour(text->color) +
             "\">" + xmlEscaped(text->text) + "</text>\n";
    } else if (const auto raster = drawing.raster()) {
      // Embedding the PNG as a data URI keeps the SVG in one piece. An exception from pngBytes
      // passes through to the caller of svgOf.
      out += "<image x=\"" + number(raster->left) + "\" y=\"" + number(raster->top) +
             "\" width=\"" + number(raster->image.width()) + "\" height=\"" +
             number(raster->image.height()) +
             "\" preserveAspectRatio=\"none\" xlink:href=\"data:image/png;base64," +
             base64(pngBytes(raster->image)) + "\"/>\n";
    }
  }
  return out + "</svg>\n";
}

std::string pdfOf(const VectorDrawing& drawing) {
  const double h = drawing.height();
  // The content's coordinates are the canvas's: origin at the top left, y down.
  std::string content = "1 0 0 -1 0 " + number(h) + " cm\n1 w\n";
  for (const VectorDrawing::Call& call : drawing.calls()) {
    if (const auto* line = std::get_if<VectorDrawing::Line>(&call)) {
      // The colour is written before the path, since PDF allows no colour operator between
      // building a path and painting it.
      content += pdfColour(line->color, "RG") + number(line->x0 + 0.5) + ' ' +
                 number(line->y0 + 0.5) + " m " + number(line->x1 + 0.5) + ' ' +
                 number(line->y1 + 0.5) + " l S\n";
    } else if (const auto* box = std::get_if<VectorDrawing::Box>(&call)) {
      const Rect& r = box->r;
      if (box->filled)
        content += pdfColour(box->color, "rg") + number(r.left) + ' ' + number(r.top) + ' ' +
                   number(r.right - r.left) + ' ' + number(r.bottom - r.top) + " re f\n";
      else
        content += pdfColour(box->color, "RG") + number(r.left + 0.5) + ' ' + number(r.top + 0.5) +
                   ' ' + number(r.right - r.left - 1) + ' ' + number(r.bottom - r.top - 1) +
                   " re S\n";
    } else if (const auto* ovals = std::get_if<VectorDrawing::Ovals>(&call)) {
      // B fills and strokes each ellipse before the next one is built, so overlapping ovals cover
      // one another as they do in the SVG.
      content += pdfColour(ovals->stroke, "RG") + pdfColour(ovals->fill, "rg");
      for (const OvalBox& o : ovals->boxes)
        content += pdfEllipse(o) + "B\n";
    } else if (const auto* text = std::get_if<VectorDrawing::Text>(&call)) {
      // Courier at 10 points is 6 points a character, as the text is measured; the text
      // matrix turns the glyphs upright again.
      content += pdfColour(text->color, "rg") + "BT /F1 10 Tf 1 0 0 -1 " + number(text->x) + ' ' +
                 number(text->y + kTextBaseline) + " Tm " + pdfString(text->text) + " Tj ET\n";
    } else if (const auto raster = drawing.raster()) {
      // PDF draws an image into a unit square with its bottom edge at y = 0. The negative height
      // turns it upright on the flipped page: 30 x 40 pixels at (10, 20) give `30 0 0 -40 10 60`,
      // from y = 60 up to 20. q and Q keep this matrix from the calls that follow.
      content += "q " + number(raster->image.width()) + " 0 0 " + number(-raster->image.height()) +
                 ' ' + number(raster->left) + ' ' + number(raster->top + raster->image.height()) +
                 " cm /Im1 Do Q\n";
    }
  }

  // An object's number is its index here plus one, and the references such as `4 0 R` are written
  // out by hand. The order must therefore stay catalog, page tree, page, content, font, image; the
  // image comes last because it may be absent.
  std::vector<std::string> objects;
  objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
  objects.push_back("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  const std::optional<VectorDrawing::Raster> raster = drawing.raster();
  objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " +
                    std::to_string(drawing.width()) + ' ' + std::to_string(drawing.height()) +
                    "] /Resources << /Font << /F1 5 0 R >>" +
                    (raster ? " /XObject << /Im1 6 0 R >>" : "") + " >> /Contents 4 0 R >>");
  // Length counts the content's bytes, including the newline that ends its last operator.
  objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
                    "endstream");
  objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>");
  // The samples are stored uncompressed, row by row from the top, so 100 x 50 pixels take 15000
  // bytes. The newline before endstream is not part of Length.
  if (raster) {
    std::string rgb;
    rgb.reserve(static_cast<std::size_t>(raster->image.width()) * raster->image.height() * 3);
    for (const std::uint32_t argb : raster->image.pixels()) {
      rgb += static_cast<char>((argb >> 16) & 0xff);
      rgb += static_cast<char>((argb >> 8) & 0xff);
      rgb += static_cast<char>(argb & 0xff);
    }
    objects.push_back("<< /Type /XObject /Subtype /Image /Width " +
                      std::to_string(raster->image.width()) + " /Height " +
                      std::to_string(raster->image.height()) +
                      " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Length " +
                      std::to_string(rgb.size()) + " >>\nstream\n" + rgb + "\nendstream");
  }

  // The four bytes above 127 in the comment line mark the file as binary for programs that
  // transfer it.
  std::string out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    // The cross-reference table needs the byte position of each object, so nothing may be inserted
    // ahead of an object once its offset is taken.
    offsets.push_back(out.size());
    out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref = out.size();
  // The table has one entry more than there are objects, because entry 0 is the head of the free
  // list.
  out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (const std::size_t offset : offsets) {
    std::array<char, 24> entry{};
    // Readers find entries by position, so each must be exactly 20 bytes: ten digits, a space,
    // five digits, a space, `n`, then a space and a newline.
    std::snprintf(entry.data(), entry.size(), "%010zu 00000 n \n", offset);
    out += entry.data();
  }
  out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
         " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return out;
}
