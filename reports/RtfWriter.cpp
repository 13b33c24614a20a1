#include "reports/RtfWriter.h"

#include "core/Texts.h"
#include "reports/ReportPages.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// Twentieths of a point: 15 to a layout pixel.
int Twips(qreal layoutPixels)
{
    return int(std::lround(layoutPixels * 1440.0 / LayoutDpi));
}

// A text's box in twips, by its edges.
struct Box {
    int left, top, right, bottom;
    int width() const { return right - left; }
    bool overlaps(const Box &o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
    bool sharesLines(const Box &o) const { return top < o.bottom && o.top < bottom; }
};

struct Frame {
    const PageText *text;
    Box box;
};

// The frames of a page's texts, in the order to write them. Word processors measure a text
// wider than the report does (their own hinting and rounding, another font for one the
// machine lacks): Writer wrapped "Strana: 1" in a frame of its measured width. So a frame
// is its text's box grown by a slack away from the edge the text is aligned to, as far as
// the next text's box beside it lets: Writer paints a frame opaque, the later over the
// earlier. For the same reason the wider frames go first: a title's box spanning the page
// lies under the page number beside its text, not over it.
QList<Frame> PageFrames(const QList<PageText> &texts)
{
    QList<Frame> frames;
    for (const PageText &t : texts) {
        const int left = Twips(t.rect.left());
        const int top = Twips(t.rect.top());
        frames.append({&t, {left, top, left + Twips(t.rect.width()), top + Twips(t.rect.height())}});
    }
    QList<Frame> grown = frames;
    for (qsizetype i = 0; i < frames.size(); ++i) {
        const Box &box = frames[i].box;
        const int slack = 60 + box.width() * 3 / 100;
        const int align = frames[i].text->flags & Qt::AlignHorizontal_Mask;
        int toLeft = align & Qt::AlignRight ? slack : align & Qt::AlignHCenter ? slack / 2 : 0;
        int toRight = align & Qt::AlignRight ? 0 : align & Qt::AlignHCenter ? slack / 2 : slack;
        toLeft = std::min(toLeft, box.left);
        for (const Frame &other : std::as_const(frames)) {
            if (!other.box.sharesLines(box) || other.box.overlaps(box))
                continue;
            if (other.box.left >= box.right)
                toRight = std::min(toRight, other.box.left - box.right);
            else if (other.box.right <= box.left)
                toLeft = std::min(toLeft, box.left - other.box.right);
        }
        grown[i].box.left -= toLeft;
        grown[i].box.right += toRight;
    }
    std::stable_sort(grown.begin(), grown.end(),
                     [](const Frame &a, const Frame &b) { return a.text->rect.width() > b.text->rect.width(); });
    return grown;
}

// Letters outside ASCII as Unicode with their Windows-1250 byte for older readers.
QByteArray Escaped(const QString &text)
{
    QByteArray out;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += char(u);
        } else if (u == u'\n') {
            out += "\\line ";
        } else if (u == u'\t') {
            out += "\\tab ";
        } else if (u >= 0x20 && u < 0x80) {
            out += char(u);
        } else if (u >= 0x20) {
            out += "\\u" + QByteArray::number(qint16(u));
            const std::optional<QByteArray> local = EncodeWindows1250(QString(c));
            out += local ? "\\'" + local->toHex() : QByteArray("?");
        }
    }
    return out;
}

} // namespace

QByteArray RtfDocument(const PreparedReport &report)
{
    QStringList families;
    for (const ReportPage &page : report.pages)
        for (const PageText &t : PageTextsInReadingOrder(page))
            if (!families.contains(t.font().family))
                families << t.font().family;
    if (families.isEmpty())
        families << QStringLiteral("Arial");

    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1250\\uc1\\deff0\n{\\fonttbl";
    for (int i = 0; i < families.size(); ++i)
        rtf += "{\\f" + QByteArray::number(i) + "\\fswiss\\fcharset238 " + Escaped(families.at(i)) + ";}";
    rtf += "}\n";
    const QSizeF paper = report.paperSize();
    rtf += "\\paperw" + QByteArray::number(Twips(paper.width())) + "\\paperh"
           + QByteArray::number(Twips(paper.height())) + "\\margl0\\margr0\\margt0\\margb0";
    if (report.orientation == QPageLayout::Landscape)
        rtf += "\\landscape";
    rtf += "\n";

    for (int p = 0; p < report.pageCount(); ++p) {
        if (p > 0)
            rtf += "\\pard\\plain\\page\\par\n";
        const QList<PageText> texts = PageTextsInReadingOrder(report.pages.at(p));
        for (const Frame &frame : PageFrames(texts)) {
            const PageText &t = *frame.text;
            const int align = t.flags & Qt::AlignHorizontal_Mask;
            // The height is an "at least" one (positive): a text that wraps all the same
            // grows its frame instead of losing its last line.
            rtf += "{\\pard\\pvpg\\phpg\\posx" + QByteArray::number(frame.box.left) + "\\posy"
                   + QByteArray::number(frame.box.top) + "\\absw" + QByteArray::number(frame.box.width())
                   + "\\absh" + QByteArray::number(frame.box.bottom - frame.box.top);
            rtf += align & Qt::AlignRight ? "\\qr" : align & Qt::AlignHCenter ? "\\qc" : "\\ql";
            rtf += "\\plain\\f" + QByteArray::number(families.indexOf(t.font().family)) + "\\fs"
                   + QByteArray::number(std::lround(t.font().size * 2));
            if (t.font().bold || t.font().family == QLatin1String("Arial Black"))
                rtf += "\\b";
            if (t.font().italic)
                rtf += "\\i";
            rtf += " " + Escaped(t.text) + "\\par}\n";
        }
        // The page's frames stand by a body paragraph of their page: without one after
        // them Writer moves the last frame of a page to another place.
        rtf += "\\pard\\plain\\par\n";
    }
    rtf += "}\n";
    return rtf;
}

void ExportRtf(const PreparedReport &report, const QString &fileName)
{
    WriteReportFile(fileName, RtfDocument(report));
}
