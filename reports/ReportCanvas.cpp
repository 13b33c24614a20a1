#include "reports/ReportCanvas.h"

#include <QPainter>
#include <QPaintDevice>
#include <QPaintEngine>

int ReportCanvas::textWidth(const QString &text) const
{
    return LayoutMetrics::of(m_font).intWidth(text);
}

int ReportCanvas::textHeight(const QString &text) const
{
    Q_UNUSED(text);
    return LayoutMetrics::of(m_font).intHeight();
}

void ReportCanvas::fillRects(const QList<QRect> &rects, const QColor &color)
{
    for (const QRect &rect : rects)
        fillRect(rect, color);
}

PainterCanvas::PainterCanvas(QPainter &painter, const QRect &clip)
    : m_painter(painter), m_clip(clip)
{
}

void PainterCanvas::fillRect(const QRect &rect, const QColor &color)
{
    m_painter.fillRect(rect & m_clip, color);
}

void PainterCanvas::fillRects(const QList<QRect> &rects, const QColor &color)
{
    // The colour is set once for all, where each fillRect sets it and the painter's state
    // again. Each stays a rectangle of its own: a rasteriser snaps a lone rectangle's
    // edges to whole pixels (PDF viewers, printers), the rectangles of one path not, and
    // bars drawn as one path would print wider.
    if (rects.isEmpty())
        return;
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(color);
    for (const QRect &rect : rects)
        if (const QRect clipped = rect & m_clip; !clipped.isEmpty())
            m_painter.drawRect(clipped);
}

void PainterCanvas::textOut(const QPoint &pos, const QString &text, const QColor &color,
                            const QColor &background)
{
    const QRect whole(pos, QSize(textWidth(text), textHeight(text)));
    const QRect box = whole & m_clip;
    if (background != this->background())
        m_painter.fillRect(box, background);
    // The text is clipped to its box on the canvas. On a device that keeps the glyphs'
    // outlines (a PDF, a printer) only where they reach beyond the canvas, as a bitmap keeps
    // what is written on it: there a clip costs a clipping path and the painter's state
    // written again, for the digits of each barcode, whose box reaches a row below the
    // canvas. A raster device puts glyphs on whole pixels, and their smoothing may reach a
    // row further.
    const bool outlines = m_painter.paintEngine() && m_painter.paintEngine()->type() == QPaintEngine::Pdf;
    const bool clipped =
        !outlines || !QRectF(m_clip).contains(LayoutMetrics::of(font()).inkRect(text).translated(whole.topLeft()));
    if (clipped) {
        m_painter.save();
        m_painter.setClipRect(box);
    }
    m_painter.setFont(font().deviceFont(m_painter.device()->logicalDpiY()));
    m_painter.setPen(color);
    m_painter.drawText(whole, Qt::AlignLeft | Qt::AlignTop, text);
    if (clipped)
        m_painter.restore();
}

void RecordingCanvas::fillRect(const QRect &rect, const QColor &color)
{
    const QRect clipped = rect & m_clip;
    if (!clipped.isEmpty())
        m_items.append(PageFill{clipped, color});
}

void RecordingCanvas::textOut(const QPoint &pos, const QString &text, const QColor &color,
                              const QColor &background)
{
    const QRect box(pos, QSize(textWidth(text), textHeight(text)));
    const QRect clipped = box & m_clip;
    if (clipped.isEmpty())
        return;
    if (background != this->background())
        m_items.append(PageFill{clipped, background});
    PageText t;
    t.rect = clipped;
    t.flags = Qt::AlignLeft | Qt::AlignTop;
    t.style = ShareTextStyle(m_style, PageTextStyle{font(), color});
    t.text = text;
    m_items.append(t);
}

namespace {

struct Translate {
    QPointF offset;
    PageItem operator()(PageText t) const { t.rect.translate(offset); return t; }
    PageItem operator()(PageLine l) const { l.from += offset; l.to += offset; return l; }
    PageItem operator()(PageFrame f) const { f.rect.translate(offset); return f; }
    PageItem operator()(PageFill f) const { f.rect.translate(offset); return f; }
    PageItem operator()(PageImage i) const { i.rect.translate(offset); return i; }
    PageItem operator()(PageBarcode b) const { b.rect.translate(offset); return b; }
};

} // namespace

PageItem TranslatedItem(const PageItem &item, const QPointF &offset)
{
    return std::visit(Translate{offset}, item);
}
