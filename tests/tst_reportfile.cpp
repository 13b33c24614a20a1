/*
 * Saves prepared report pages to a page file and reads them back. The tests check that the page
 * count, title, paper size, bytes and rendered pixels come through unchanged, that a first-version
 * file still opens while a barcode in one is refused, and that a damaged or foreign file is
 * refused whole and leaves the pages already shown untouched. Sample builds the pages the tests
 * compare, HeaderPageCount reads the count straight from the file's header, and Rendered and
 * FirstLines turn pages into images and first lines that can be compared. The RTF tests prepare
 * small reports, export them, and check the texts through the unrtf converter and the frame
 * written for each text.
 */
#include "reports/QrpFile.h"
#include "reports/Report.h"
#include "reports/RtfWriter.h"
#include "support/TestFiles.h"

#include <QPainter>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTest>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace {

// Pages holding one drawing of every kind, each page named by its number.
PreparedReport Sample(int pageCount, QPageLayout::Orientation orientation = QPageLayout::Portrait,
                      bool barcode = true)
{
    // The title, orientation and pages set here are all part of what the page file has to carry
    // back.
    PreparedReport report;
    report.title = QStringLiteral(" Tržby");
    report.orientation = orientation;
    // One 4 by 4 red picture, filled once before the loop, is placed on every page.
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // Pages are numbered from 1, so page p's text begins "Stránka č. p", and FirstLines later
    // compares only that first line.
    for (int p = 1; p <= pageCount; ++p) {
        QList<PageItem> page;
        PageText t;
        // Fractional values such as this 45.5 and the font's 12.5 are part of the bytes and pixels
        // that the tests compare after loading.
        t.rect = QRectF(38, 45.5, 300, 20);
        t.flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
        t.setStyle(ReportFont(QStringLiteral("Arial Black"), 12.5, false, true));
        t.text = QStringLiteral("Stránka č. %1\nŽluťoučký kůň").arg(p);
        // One item of each other kind goes on every page in a fixed place: a dash-dotted line, a
        // blue frame, a black fill and the picture, so pages of the same number render alike.
        page << t << PageLine{QPointF(38, 560.5), QPointF(756, 560.5), 1, Qt::DashDotLine}
                   << PageFrame{QRectF(38, 600, 718, 256), 1, Qt::blue} << PageFill{QRectF(60, 620, 3, 100), Qt::black}
                   << PageImage{QRectF(100, 620, 40, 40), picture};
        // With barcode false the pages hold only items a first-version file can hold, which
        // firstVersionStillOpens relies on.
        if (barcode) {
            TEAN ean;
            // Each page gets its own code, the base plus its page number, so pages differ in their
            // barcode as well as in their text.
            ean.SetCode(8594001234561 + p);
            // The barcode box's left edge is at x 200, the column savedPagesOpenAgain checks for
            // the first bar.
            page << PageBarcode::of(QRectF(200, 620, 112, 168), ean);
        }
        report.pages << ReportPage(page);
    }
    return report;
}

// Reads the page count at QrpPageCountOffset as a little-endian 32-bit number. A file under 12
// bytes gives -1 instead of being read, which no test expects.
qint32 HeaderPageCount(const QString &file)
{
    const QByteArray bytes = ReadBytes(file);
    return bytes.size() < 12 ? -1 : qFromLittleEndian<qint32>(bytes.constData() + QrpPageCountOffset);
}

// Paints one page, counted from 0, at scale 1.0 on an image the size of the report's paper, so two
// reports with equal paper can be compared pixel by pixel.
QImage Rendered(const PreparedReport &report, int page)
{
    QImage image(report.paperSize().toSize(), QImage::Format_RGB32);
    QPainter painter(&image);
    report.paintPage(painter, page, 1.0);
    return image;
}

// Takes the first line of the first text in reading order on each page. value(0) gives an empty
// text for a page without texts, so such a page adds an empty string instead of failing.
QStringList FirstLines(const PreparedReport &report)
{
    QStringList lines;
    for (const ReportPage &page : report.pages)
        lines << PageTextsInReadingOrder(page).value(0).text.section(u'\n', 0, 0);
    return lines;
}

} // namespace

class TestReportFile : public QObject {
    Q_OBJECT
private slots:
    // One portrait page and three landscape pages, so that both the count and the orientation pass
    // through the file.
    void savedPagesOpenAgain_data()
    {
        QTest::addColumn<int>("pages");
        QTest::addColumn<bool>("landscape");
        QTest::newRow("one page") << 1 << false;
        QTest::newRow("three landscape pages") << 3 << true;
    }
    void savedPagesOpenAgain()
    {
        QFETCH(int, pages);
        QFETCH(bool, landscape);
        QTemporaryDir dir;
        const QString file = dir.filePath("0000000000042.qrp");
        const PreparedReport saved = Sample(pages, landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        // The header's count is checked on the raw bytes, before anything is loaded.
        SaveQrpFile(file, saved);
        QCOMPARE(HeaderPageCount(file), pages);
        // The file starts with the four bytes VQRP.
        QCOMPARE(ReadBytes(file).left(4), QByteArray("VQRP"));

        // The report loaded into starts with seven pages and another title, so the checks show
        // that loading replaces both instead of keeping or appending them.
        PreparedReport opened = Sample(7);
        opened.title = QStringLiteral("jiná");
        LoadQrpFile(file, opened);
        QCOMPARE(opened.pageCount(), pages);
        QCOMPARE(opened.title, saved.title);
        QCOMPARE(opened.paperSize(), saved.paperSize());
        // QrpBytes writes a report as the file would hold it, so equal bytes mean nothing was lost
        // or added on the way.
        QCOMPARE(QrpBytes(opened), QrpBytes(saved));
        // Each page, painted again from the loaded items, must give the same pixels as the page
        // that was saved.
        for (int p = 0; p < pages; ++p)
            QCOMPARE(Rendered(opened, p), Rendered(saved, p));
        // The barcode kept as its number is painted from it: its first bar at its left edge.
        QCOMPARE(Rendered(opened, 0).pixelColor(200, 630), QColor(Qt::black));
        // Black at x 200 and white at x 201 on the same row mean the first bar is exactly one
        // pixel wide at this scale.
        QCOMPARE(Rendered(opened, 0).pixelColor(201, 630), QColor(Qt::white));
    }

    // A page file read back holds its pages as compactly as the report that made them:
    // the print dialog's selection of the cards costs no more than the report's own pages.
    void readPagesAsCompactAsMade()
    {
        // Each of the three pages gets one more text without a style, appended last.
        PreparedReport saved = Sample(3);
        for (ReportPage &page : saved.pages) {
            PageText caption;
            caption.rect = QRectF(38, 20, 200, 16);
            caption.text = QStringLiteral("Jméno:");
            page.append(caption);
        }
        QTemporaryDir dir;
        const QString file = dir.filePath("karty.qrp");
        SaveQrpFile(file, saved);
        PreparedReport opened;
        // This time the file is loaded into a fresh, empty report.
        LoadQrpFile(file, opened);
        QCOMPARE(QrpBytes(opened), QrpBytes(saved));
        for (int p = 0; p < saved.pageCount(); ++p) {
            // Each page keeps its item count, so no item is split or merged on the way through the
            // file.
            QCOMPARE(opened.pages.at(p).itemCount(), saved.pages.at(p).itemCount());
            // Equal but for the style of the unstyled caption, which the file names.
            QVERIFY2(qAbs(opened.pages.at(p).packedSize() - saved.pages.at(p).packedSize()) <= 8,
                     qPrintable(QStringLiteral("%1 bytes read, %2 made")
                                    .arg(opened.pages.at(p).packedSize())
                                    .arg(saved.pages.at(p).packedSize())));
        }
        // The caption added last on the third page is still the last item there, and still a text.
        QCOMPARE(std::get<PageText>(opened.pages.at(2).items().constLast()).text, QStringLiteral("Jméno:"));
        QCOMPARE(FirstLines(opened), FirstLines(saved));
    }

    // A file of the first version, which had no barcode item, still opens; a barcode item
    // in such a file is refused as damage.
    void firstVersionStillOpens_data()
    {
        QTest::addColumn<bool>("barcode");
        QTest::addColumn<bool>("opens");
        // With no barcode the rewritten file must open. With a barcode it must be refused.
        QTest::newRow("without barcodes") << false << true;
        QTest::newRow("with a barcode") << true << false;
    }
    void firstVersionStillOpens()
    {
        QFETCH(bool, barcode);
        QFETCH(bool, opens);
        QTemporaryDir dir;
        const QString file = dir.filePath("stara.qrp");
        // The bytes are made in the present format first, and only the version field is then
        // rewritten.
        const PreparedReport saved = Sample(3, QPageLayout::Portrait, barcode);
        QByteArray bytes = QrpBytes(saved);
        // The 16-bit version right after the four-byte magic is set to 1, which turns the bytes
        // into a first-version file and changes nothing else.
        qToLittleEndian(quint16(1), bytes.data() + 4);
        QVERIFY(WriteBytes(file, bytes));
        // One page is already shown, and a refused file must leave it alone.
        PreparedReport opened = Sample(1);
        if (!opens) {
            QVERIFY_THROWS_EXCEPTION(EReportError, LoadQrpFile(file, opened));
            // After the throw the report still holds its one page.
            QCOMPARE(opened.pageCount(), 1);
            return;
        }
        LoadQrpFile(file, opened);
        // A loaded first-version file must show the same first lines and pixels as the pages it
        // was made from.
        QCOMPARE(FirstLines(opened), FirstLines(saved));
        for (int p = 0; p < 3; ++p)
            QCOMPARE(Rendered(opened, p), Rendered(saved, p));
        // Saved again it is a file of the present version.
        SaveQrpFile(file, opened);
        // Saving writes 2 into the same version field.
        QCOMPARE(qFromLittleEndian<quint16>(ReadBytes(file).constData() + 4), quint16(2));
    }

    // A file that is not a page file of ours is refused whole, before any count or length
    // in it is trusted, and the pages shown stay as they were.
    void damagedFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Two good pages. Each row below damages a copy of them in one place.
        const QByteArray good = QrpBytes(Sample(2));
        // Copies the good bytes and overwrites four bytes at offset with a little-endian value, so
        // each row changes a single field.
        auto withInt = [&](int offset, qint32 value) {
            QByteArray b = good;
            qToLittleEndian(value, b.data() + offset);
            return b;
        };
        // The first page starts after the header and after the title, which is stored as a 4-byte
        // length and its UTF-8 bytes. " Tržby" is 6 characters but 7 bytes, so counting characters
        // would put every offset below one byte short.
        const int firstPage = QrpHeaderSize + 4 + int(Sample(2).title.toUtf8().size());
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("header cut short") << good.left(60);
        // Without its last 10 bytes, the file's last page ends early.
        QTest::newRow("page cut short") << good.left(good.size() - 10);
        // A count far above what the file holds, and a negative one, must both be refused before
        // anything is reserved for them.
        QTest::newRow("huge page count") << withInt(QrpPageCountOffset, 0x7fffffff);
        QTest::newRow("negative page count") << withInt(QrpPageCountOffset, -1);
        // The counts 3 and 1 against the two pages held: the reader must find exactly as many
        // pages as the header says.
        QTest::newRow("one page more than held") << withInt(QrpPageCountOffset, 3);
        QTest::newRow("one page less than held") << withInt(QrpPageCountOffset, 1);
        // Offsets inside the first page are counted from firstPage, starting with the page's own
        // length, which is set here larger than the whole file.
        QTest::newRow("page longer than the file") << withInt(firstPage, 0x7ffffff0);
        // The four bytes after the page length are the first page's item count.
        QTest::newRow("huge item count") << withInt(firstPage + 4, 0x7fffffff);
        QTest::newRow("text longer than the page") << withInt(firstPage + 8 + 1 + 32 + 4, 0x7ffffff0);
        // Four bytes are written at the version's offset, so both the version and the two bytes
        // after it change.
        QTest::newRow("other version") << withInt(4, 0x00800003);
        // Sixteen zero bytes after a whole file must also be refused, so the reader has to end
        // exactly at the file's end.
        QTest::newRow("trailing bytes") << good + QByteArray(16, '\0');
        QByteArray magic = good;
        // Only the first byte of the magic differs.
        magic[0] = 'X';
        QTest::newRow("other magic") << magic;
        // A line of text, as another kind of file might hold, that is not a page file at all.
        QTest::newRow("text file") << QByteArray("WHERE tab_zakaznik.ZAKAZNIK > 10\r\n");
        QTest::newRow("picture") << QByteArray::fromHex("89504e470d0a1a0a0000000d49484452") + QByteArray(200, 'x');
    }
    void damagedFilesAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString file = dir.filePath("bad.qrp");
        QVERIFY(WriteBytes(file, bytes));
        PreparedReport shown = Sample(3);
        // The shown report's bytes are taken before the load, so the comparison afterwards shows
        // the refusal left it fully as it was, not partly replaced.
        const QByteArray before = QrpBytes(shown);
        QVERIFY_THROWS_EXCEPTION(EReportError, LoadQrpFile(file, shown));
        QCOMPARE(QrpBytes(shown), before);
    }

    // The RTF export of a receipt opens in a converter with its texts.
    void rtfHoldsTheTexts()
    {
        Report receipt;
        receipt.title = QStringLiteral("0000000000042");
        ReportBand *band = receipt.addBand(BandType::Loop, 200);
        // The title label is 14-point bold and centred over the span from 211 to 507.
        auto *title = band->add<ReportLabel>(QStringLiteral("Pokladní doklad - půjčené video"), 0, 84);
        title->font = ReportFont(14, true);
        title->setCentredOver(211, 507);
        band->add<ReportLabel>(QStringLiteral("Číslo dokladu:"), 0, 114)->font = ReportFont(9);
        // The report's title is printed as system data, so the document number in the RTF comes
        // from receipt.title.
        band->add<ReportSysData>(SysData::ReportTitle, 87, 114)->font = ReportFont(9, true);
        auto *memo = band->add<ReportMemo>(0, 8, 122, 72);
        // Braces and a backslash are RTF's own control characters. These lines check that the
        // export writes them so the converter gives them back as written.
        memo->lines = QStringList{"Videopůjčovna {U Kina}", "Brno\\Líšeň"};
        auto *total = band->add<ReportLabel>(QStringLiteral("100,00 Kč"), 440, 150);
        // The total is set against a right edge at 718.
        total->setRightEdge(718);
        // A summary band forced onto a new page gives the report its second page, which the order
        // check at the end relies on.
        receipt.addBand(BandType::Summary, 20)->forceNewPage = true;
        receipt.bands().back()->add<ReportLabel>(QStringLiteral("Razítko a podpis"), 520, 0);
        const PreparedReport *pages = receipt.prepare();
        QCOMPARE(pages->pageCount(), 2);

        QTemporaryDir dir;
        const QString file = dir.filePath("0000000000042.rtf");
        ExportRtf(*pages, file);
        // An RTF document starts with "{\rtf1".
        QVERIFY(ReadBytes(file).startsWith("{\\rtf1"));
        QProcess unrtf;
        // unrtf is run with --html, and its output is read into a QTextDocument to get plain text.
        // The wait allows it up to 30 seconds.
        unrtf.start("unrtf", {"--html", file});
        QVERIFY(unrtf.waitForFinished(30000));
        QCOMPARE(unrtf.exitCode(), 0);
        QTextDocument converted;
        converted.setHtml(QString::fromUtf8(unrtf.readAllStandardOutput()));
        const QString text = converted.toPlainText();
        for (const char *expected : {"Pokladní doklad - půjčené video", "Číslo dokladu:", "0000000000042",
                                     "Videopůjčovna {U Kina}", "Brno\\Líšeň", "100,00 Kč", "Razítko a podpis"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
        // The total on the first page comes before the stamp line of the summary page in the
        // converted text.
        QVERIFY(text.indexOf("100,00 Kč") < text.indexOf("Razítko a podpis"));
    }

    // Each text's frame keeps its aligned edge (left, right or centre) where the report
    // prints it and is only "at least" as high as its box; it is wider than the box by a
    // slack, as far as the next box beside it lets: Writer paints a frame opaque, the later
    // over the earlier, so frames of boxes that do not overlap must not overlap either, and
    // where boxes overlap (the page number beside a title centred over the page) the
    // narrower frame comes later. Each page's frames are followed by a body paragraph of
    // that page.
    void rtfFramesLeaveRoom()
    {
        Report list;
        ReportBand *band = list.addBand(BandType::Loop, 40);
        // Three labels share one row: the page number on the left, the title centred over the
        // whole width from 0 to 718, and the date set against a right edge at 718. The centred
        // title's box overlaps both of the others.
        band->add<ReportLabel>(QStringLiteral("Strana: 1"), 0, 4)->font = ReportFont(10);
        band->add<ReportLabel>(QStringLiteral("Zakaznici"), 0, 4)->setCentredOver(0, 718);
        band->add<ReportLabel>(QStringLiteral("12.12.2026 16:18:38"), 300, 4)->setRightEdge(718);
        // Two columns 3 pixels apart.
        const QString number = QStringLiteral("9999999999990");
        band->add<ReportLabel>(number, 0, 24);
        // The second column starts 3 pixels after the measured width of the number, so the two
        // boxes do not overlap, but a frame widened by more than 3 pixels would.
        band->add<ReportLabel>(QStringLiteral("Capek Karel"), LayoutMetrics::of(ReportFont()).width(number) + 3, 24);
        list.addBand(BandType::Summary, 20)->forceNewPage = true;
        // The summary on its own page makes the second page.
        list.bands().back()->add<ReportLabel>(QStringLiteral("Pocet polozek:"), 10, 0);
        const PreparedReport *pages = list.prepare();
        QCOMPARE(pages->pageCount(), 2);

        // The bytes are read as Latin-1, one character for each byte. All the texts compared here
        // are ASCII, so they match as written.
        const QString rtf = QString::fromLatin1(RtfDocument(*pages));
        // Two pieces mean exactly one page break in the document.
        const QStringList pageTexts = rtf.split(QStringLiteral("\\page"));
        QCOMPARE(pageTexts.size(), 2);
        // Captures the frame's posx, posy, absw and absh (which may be negative), then the
        // alignment letter l, r or c, and the text up to the next backslash before the paragraph
        // closes.
        static const QRegularExpression Frame(QStringLiteral(
            "\\\\posx(\\d+)\\\\posy(\\d+)\\\\absw(\\d+)\\\\absh(-?\\d+)\\\\q([lrc])\\\\plain[^ ]* ([^\\\\]*)\\\\par\\}"));
        // Converts a box from pixels to twips at 15 twips a pixel, rounding halves away from zero.
        // For example, a top of 45.5 pixels gives lround(682.5) = 683.
        const auto twips = [](const QRectF &r) {
            const auto t = [](qreal pixels) { return int(std::lround(pixels * 15)); };
            return QRect(t(r.left()), t(r.top()), t(r.width()), t(r.height()));
        };
        for (int p = 0; p < 2; ++p) {
            QList<PageText> texts = PageTextsInReadingOrder(pages->pages.at(p));
            QList<std::pair<QRect, QRect>> written; // box, frame
            for (auto frame = Frame.globalMatch(pageTexts.at(p)); frame.hasNext();) {
                const QRegularExpressionMatch m = frame.next();
                // Frames are matched to the page's texts by their text. Each matched text is
                // erased, so the same text cannot match twice and any text left at the end was
                // never written.
                const auto t = std::find_if(texts.begin(), texts.end(),
                                            [&](const PageText &t) { return t.text == m.captured(6); });
                QVERIFY2(t != texts.end(), qPrintable(m.captured(6)));
                const QRect box = twips(t->rect);
                const QRect here(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                                 m.captured(4).toInt());
                // A positive absh equal to the box's height means "at least" that high in RTF. A
                // negative absh would fail this comparison.
                QCOMPARE(here.top(), box.top());
                QCOMPARE(here.height(), box.height());
                QVERIFY2(here.width() > box.width(), qPrintable(t->text));
                // The aligned edge stays where the box has it. For centred text the centres may
                // differ by 1 twip, to allow for rounding.
                if (m.captured(5) == QLatin1String("l"))
                    QCOMPARE(here.left(), box.left());
                else if (m.captured(5) == QLatin1String("r"))
                    QCOMPARE(here.right(), box.right());
                else
                    QVERIFY2(std::abs(here.center().x() - box.center().x()) <= 1, qPrintable(t->text));
                // Each frame is checked against every earlier one on the page. Where the boxes
                // overlap, the later frame may be no wider than the earlier one. Where they do
                // not, the frames must not overlap either.
                for (const auto &[otherBox, other] : std::as_const(written)) {
                    if (otherBox.intersects(box))
                        QVERIFY2(other.width() >= here.width(), qPrintable(t->text));
                    else
                        QVERIFY2(!other.intersects(here), qPrintable(t->text));
                }
                written.append({box, here});
                texts.erase(t);
            }
            // Every text on the page must have had a frame.
            QVERIFY2(texts.isEmpty(), qPrintable(texts.value(0).text));
            // The page's frames, then its body paragraph.
            QVERIFY(pageTexts.at(p).contains(QStringLiteral("\\par}\n\\pard\\plain\\par\n")));
        }
        // The document ends with the last page's body paragraph and the closing brace.
        QVERIFY(rtf.endsWith(QStringLiteral("\\par}\n\\pard\\plain\\par\n}\n")));
    }
};

QTEST_MAIN(TestReportFile)
#include "tst_reportfile.moc"
