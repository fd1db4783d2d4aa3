#include "platform/report/devices.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/report/render.h"

namespace report {

namespace {

QPageSize::PageSizeId pageSizeId(const std::string& paperName) {
    const Paper* p = paperByName(paperName);
    switch (p ? p->code : 9) {
    case 8: return QPageSize::A3;
    case 11: return QPageSize::A5;
    case 12: return QPageSize::JisB4;
    case 13: return QPageSize::JisB5;
    default: return QPageSize::A4;
    }
}

QPageLayout layoutFor(const PageSetup& s) {
    return QPageLayout(QPageSize(pageSizeId(s.paperName)),
                       s.orientation == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// Shared by the PDF writer and the printer: both are paged devices with a page layout per page.
class PagedDevice : public Device {
public:
    void outputPage(const PageImage& page) override {
        if (finished_) throw DeviceError("印刷は既に終了しています。");
        QPagedPaintDevice& dev = device();
        if (!painter_.isActive()) {
            if (!dev.setPageLayout(layoutFor(page.setup))) throw DeviceError("用紙サイズが受け付けられませんでした。");
            applyDuplex(page.setup.duplex);
            if (!painter_.begin(&dev)) throw DeviceError(beginError());
        } else {
            if (!dev.setPageLayout(layoutFor(page.setup))) throw DeviceError("用紙サイズが受け付けられませんでした。");
            if (!dev.newPage()) throw DeviceError("新しいページを開始できません。");
        }
        // Full-page coordinates: template (0, 0) is the paper's corner.
        const double unitPx = dev.logicalDpiX() / 2540.0;
        const QRect paint = dev.pageLayout().paintRectPixels(dev.logicalDpiX());
        painter_.save();
        painter_.translate(-paint.left(), -paint.top());
        renderPage(painter_, page, unitPx);
        painter_.restore();
        ++pages_;
    }
    void finish() override {
        if (finished_) return;
        finished_ = true;
        if (painter_.isActive() && !painter_.end()) throw DeviceError("印刷を完了できませんでした。");
    }
    int pageCount() const override { return pages_; }

protected:
    virtual QPagedPaintDevice& device() = 0;
    virtual std::string beginError() const = 0;
    virtual void applyDuplex(int) {}
    QPainter painter_;
    int pages_ = 0;
    bool finished_ = false;
};

class PdfDevice final : public PagedDevice {
public:
    PdfDevice(const std::string& path, int quality, const std::string& title)
        : path_(path), writer_(QString::fromStdString(path)) {
        static const int kDpi[] = {600, 150, 300, 600, 1200};
        writer_.setResolution(kDpi[(quality >= 0 && quality <= 4) ? quality : 0]);
        writer_.setCreator("Merovin");
        if (!title.empty()) writer_.setTitle(QString::fromStdString(title));
    }
    ~PdfDevice() override {
        try { finish(); } catch (...) {}
    }

protected:
    QPagedPaintDevice& device() override { return writer_; }
    std::string beginError() const override { return "PDFファイル「" + path_ + "」に書き込めません。"; }

private:
    std::string path_;
    QPdfWriter writer_;
};

class PrinterDevice final : public PagedDevice {
public:
    explicit PrinterDevice(const PrintOptions& o) : options_(o), printer_(QPrinter::HighResolution) {
        if (!o.printerName.empty()) printer_.setPrinterName(QString::fromStdString(o.printerName));
        printer_.setDocName(QString::fromStdString(o.documentName));
        printer_.setCopyCount(std::max(1, o.copies));
        printer_.setFullPage(true);
        printer_.setOutputFormat(QPrinter::NativeFormat);
    }
    ~PrinterDevice() override {
        try { finish(); } catch (...) {}
    }

protected:
    QPagedPaintDevice& device() override { return printer_; }
    std::string beginError() const override {
        return "プリンタ「" + printer_.printerName().toStdString() + "」が印刷を受け付けませんでした。";
    }
    void applyDuplex(int duplex) override {
        printer_.setDuplex(duplex == 2   ? QPrinter::DuplexLongSide
                           : duplex == 3 ? QPrinter::DuplexShortSide
                                         : QPrinter::DuplexNone);
    }

private:
    PrintOptions options_;
    QPrinter printer_;
};

}  // namespace

std::unique_ptr<Device> makePdfDevice(const std::string& path, int quality, const std::string& title) {
    return std::make_unique<PdfDevice>(path, quality, title);
}

std::unique_ptr<Device> makePrinterDevice(const PrintOptions& options) {
    if (QPrinterInfo::availablePrinters().isEmpty()) throw DeviceError("プリンタが登録されていません。");
    if (!options.printerName.empty() && QPrinterInfo::printerInfo(QString::fromStdString(options.printerName)).isNull())
        throw DeviceError("プリンタ「" + options.printerName + "」は登録されていません。");
    return std::make_unique<PrinterDevice>(options);
}

std::vector<std::string> installedPrinters() {
    std::vector<std::string> out;
    for (const auto& name : QPrinterInfo::availablePrinterNames()) out.push_back(name.toStdString());
    return out;
}

std::string defaultPrinterName() { return QPrinterInfo::defaultPrinterName().toStdString(); }

bool printerSupportsDuplex(const std::string& printerName) {
    const auto info = QPrinterInfo::printerInfo(QString::fromStdString(printerName));
    if (info.isNull()) return false;
    const auto modes = info.supportedDuplexModes();
    return modes.contains(QPrinter::DuplexLongSide) || modes.contains(QPrinter::DuplexAuto);
}

}  // namespace report
