// Where finished pages go: a PDF file or a printer. One device is one document; pages are added
// one by one and the document is complete only after finish().
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/report/page.h"
#include "platform/shell/safe_file.h"

namespace report {

class DeviceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Device {
public:
    virtual ~Device() = default;
    // Adds one page, with its own paper and orientation. Throws DeviceError when the device refuses.
    virtual void outputPage(const PageImage& page) = 0;
    // Ends the document (the PDF file is complete, the job goes to the printer). Idempotent.
    virtual void finish() = 0;
    virtual int pageCount() const = 0;
    // The document's name, for a device that shows it (a printer job's title); before finish().
    virtual void setDocumentName(const std::string&) {}
};

// quality 0..4 (outside: 0) picks the resolution that coordinates are rounded to: 0 600 dpi,
// 1 150, 2 300, 3 600, 4 1200. The file is written when the first page is output, with the mode
// `access` gives it (a file of the user's chosen folder as any file made there; a spool OwnerOnly).
std::unique_ptr<Device> makePdfDevice(const std::string& path, int quality, const std::string& title = {},
                                      shell::FileAccess access = shell::FileAccess::Usual);

struct PrintOptions {
    std::string printerName;   // empty: the default queue (defaultPrinterName), settled as the job begins
    std::string documentName;  // the job's title in the queue; empty: "Merovin"
    int copies = 1;
    int paperBin = 0;          // 0: the bin the queue is set to (print_queue.h)
};
// The pages are written as one PDF and handed to the print queue when the document is finished,
// with the copies, the first page's paper and sides, and the bin (print_queue.h).
std::unique_ptr<Device> makePrinterDevice(const PrintOptions& options);
// The number of the last job a printer device handed to its queue (0 before any).
int lastPrintJob();

// Installed printers (CUPS queues), in the system's order, and the default one: where a job that
// names no printer goes ("" only when none is installed; print_queue.h).
std::vector<std::string> installedPrinters();
std::string defaultPrinterName();
// The printer's duplex ability; false for an unknown printer.
bool printerSupportsDuplex(const std::string& printerName);

}  // namespace report
