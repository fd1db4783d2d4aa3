// The print queues of the CUPS print system, reached through libcups: the installed queues and the
// default one, each queue's duplex ability and paper bins, the user's default queue and bin, and
// jobs: a finished PDF file handed to a queue with its copies, sides, paper and bin. The user's
// choices are kept where the print system keeps them (its per-user queue options, as lpoptions does).
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace report {

class DeviceError;

// A paper bin as the queue's driver names it, numbered as the print settings store bins: 1 upper,
// 2 lower, 3 middle, 4 manual, 5 envelope, 6 manual envelope, 7 automatic, 8 tractor, 9 small
// format, 10 large format, 11 large capacity, 14 cassette; other bins 256 and up in driver order.
struct PaperBin {
    int number = 0;
    std::string name;     // the driver's name of the bin, at most 24 characters
    std::string keyword;  // what a job names it by
    std::string option;   // the job option that takes the keyword ("InputSlot" or "media-source")
};

// Installed queues in the system's order, and the default one: the queue a job that names none goes
// to, the user's default, else the print server's, else the first installed ("" only when none is).
std::vector<std::string> printQueues();
std::string defaultPrintQueue();
bool queueExists(const std::string& queue);
// The queue can print on both sides.
bool queueSupportsDuplex(const std::string& queue);
// The queue's paper bins (empty when it offers none or is unknown).
std::vector<PaperBin> queuePaperBins(const std::string& queue);
// The bin the queue's jobs take now: the user's choice, else the driver's default; 0 when none.
int currentPaperBin(const std::string& queue);

// The user's default queue and a queue's default bin; false when the print system refuses.
bool setDefaultPrintQueue(const std::string& queue);
bool setQueuePaperBin(const std::string& queue, int binNumber);

struct JobRequest {
    std::string queue;       // "" = the default queue
    std::string file;        // a finished PDF
    std::string title;
    int copies = 1;
    int duplex = 1;          // 1 one side, 2 long edge, 3 short edge
    std::string paperName;   // "A4", "B4" (JIS), "A3", "A5", "B5" (JIS); "" = the queue's
    int paperBin = 0;        // 0 = the queue's current bin
};
// Hands the file to the queue; answers the job number. Throws DeviceError when the queue refuses.
int submitPrintJob(const JobRequest& job);

}  // namespace report
