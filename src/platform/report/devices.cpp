#include "platform/report/devices.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/report/print_queue.h"
#include "platform/report/render.h"
#include "platform/shell/safe_file.h"
#include "platform/shell/files.h"
#include "platform/shell/replacement.h"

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
    QPainter painter_;
    int pages_ = 0;
    bool finished_ = false;
};

// The pages go to a file beside the target (shell::Replacement), which takes the target's name only
// when the document ended well and reads back whole: a killed run or a full disk never leaves a cut
// PDF under the report's name, nor an older one gone. A device dropped without finish() (the job
// failed) removes its file.
class PdfDevice final : public PagedDevice {
public:
    PdfDevice(const std::string& path, int quality, const std::string& title, shell::FileAccess access)
        : path_(path), title_(title), dpi_(kDpi[(quality >= 0 && quality <= 4) ? quality : 0]), access_(access) {}
    ~PdfDevice() override {
        if (painter_.isActive()) painter_.end();
        writer_.reset();
        file_.reset();
        if (replacement_) replacement_->discard();
    }
    void finish() override {
        if (finished_) return;
        bool ended = true;
        try {
            PagedDevice::finish();
        } catch (const DeviceError&) {
            ended = false;
        }
        if (!file_) return;  // no page: no file
        writer_.reset();
        const bool flushed = file_->flush() && file_->error() == QFileDevice::NoError;
        if (!flushed || !ended)
            out_->fail(EIO, "書き込めません: " + path_ + " (" + file_->errorString().toStdString() + ")");
        file_.reset();
        if (!replacement_->commit()) throw DeviceError(writeError());
    }

protected:
    QPagedPaintDevice& device() override {
        if (writer_) return *writer_;
        const std::string target = shell::resolveCase(path_);
        const auto slash = target.rfind('/');
        replacement_ = std::make_unique<shell::Replacement>(slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash));
        out_ = &replacement_->write(target.substr(slash + 1), access_);
        if (!out_->ok()) throw DeviceError(beginError() + "\n" + out_->errorText());
        file_ = std::make_unique<QFile>();
        if (!file_->open(out_->fd(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) throw DeviceError(beginError());
        writer_ = std::make_unique<QPdfWriter>(file_.get());
        writer_->setResolution(dpi_);
        writer_->setCreator("Merovin");
        if (!title_.empty()) writer_->setTitle(QString::fromStdString(title_));
        return *writer_;
    }
    std::string beginError() const override { return "PDFファイル「" + path_ + "」に書き込めません。"; }
    // The document's title, as long as no page is drawn yet.
    void setDocumentName(const std::string& name) override {
        if (!writer_) title_ = name;
    }

private:
    static constexpr int kDpi[] = {600, 150, 300, 600, 1200};
    std::string writeError() const {
        std::string why = "PDFファイル「" + path_ + "」を作成できませんでした。";
        if (replacement_ && !replacement_->errorText().empty()) why += "\n" + replacement_->errorText();
        return why;
    }
    std::string path_;
    std::string title_;
    int dpi_;
    shell::FileAccess access_;
    std::unique_ptr<shell::Replacement> replacement_;
    shell::SafeWriter* out_ = nullptr;
    std::unique_ptr<QFile> file_;
    std::unique_ptr<QPdfWriter> writer_;
};

// A printer job: the pages go into a PDF in the user's own temporary folder, readable by nobody
// else, and the finished file goes to the queue. Nothing reaches the queue until the document is
// complete.
class PrinterDevice final : public Device {
public:
    explicit PrinterDevice(const PrintOptions& o) : options_(o) {
        const std::string folder = shell::privateTemporaryFolder();
        if (folder.empty()) throw DeviceError("印刷用の一時フォルダを作成できません。");
        std::string pattern = folder + "/merovin-print-XXXXXX";
        const int fd = shell::createUniqueFile(pattern);
        if (fd < 0) throw DeviceError("印刷用の一時ファイルを作成できません。");
        close(fd);
        spool_ = pattern;
        pdf_ = makePdfDevice(spool_, 0, o.documentName, shell::FileAccess::OwnerOnly);
    }
    ~PrinterDevice() override {
        try {
            finish();
        } catch (...) {
        }
        std::remove(spool_.c_str());  // lets go: the printer job's own spool file
    }
    void outputPage(const PageImage& page) override {
        if (finished_) throw DeviceError("印刷は既に終了しています。");
        if (pdf_->pageCount() == 0) first_ = page.setup;
        pdf_->outputPage(page);
    }
    void finish() override {
        if (finished_) return;
        finished_ = true;
        pdf_->finish();
        if (pdf_->pageCount() == 0) return;
        JobRequest job;
        job.queue = options_.printerName;
        job.file = spool_;
        job.title = options_.documentName;
        job.copies = options_.copies;
        job.duplex = first_.duplex;
        job.paperName = first_.paperName;
        job.paperBin = options_.paperBin;
        lastJob() = submitPrintJob(job);
    }
    int pageCount() const override { return pdf_->pageCount(); }
    void setDocumentName(const std::string& name) override { options_.documentName = name; }
    static int& lastJob() {
        static int id = 0;
        return id;
    }

private:
    PrintOptions options_;
    std::string spool_;
    std::unique_ptr<Device> pdf_;
    PageSetup first_;
    bool finished_ = false;
};

}  // namespace

std::unique_ptr<Device> makePdfDevice(const std::string& path, int quality, const std::string& title, shell::FileAccess access) {
    return std::make_unique<PdfDevice>(path, quality, title, access);
}

std::unique_ptr<Device> makePrinterDevice(const PrintOptions& options) {
    // The queue is settled as the job begins, by the answer the print commands' question had: the
    // pages then go there, not to whatever the default is once the document is complete.
    PrintOptions o = options;
    if (o.printerName.empty()) o.printerName = defaultPrintQueue();
    if (o.printerName.empty()) throw DeviceError("プリンタが登録されていません。");
    if (!queueExists(o.printerName)) throw DeviceError("プリンタ「" + o.printerName + "」は登録されていません。");
    return std::make_unique<PrinterDevice>(o);
}

int lastPrintJob() { return PrinterDevice::lastJob(); }

std::vector<std::string> installedPrinters() { return printQueues(); }

std::string defaultPrinterName() { return defaultPrintQueue(); }

bool printerSupportsDuplex(const std::string& printerName) { return queueSupportsDuplex(printerName); }

}  // namespace report
