// Registers the viewing-information import with the entry point the transaction cards call.
#pragma once

namespace exchange::viewing {

void RegisterViewingImport();

}  // namespace exchange::viewing
