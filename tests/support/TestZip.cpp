// Test archives from the format layer's stored-Zip writer.
#include "TestZip.h"

TestZip TestZip_Build(const std::vector<F_Zip_Entry>& inEntries, const std::string& inComment)
{
    F_Zip_Writer writer;
    for (const F_Zip_Entry& entry : inEntries)
        writer.AddEntry(entry);
    F_Zip_Layout layout;
    // Finish writes the archive comment and reports where the central directory and end record
    // start, which the returned TestZip keeps beside the bytes.
    const F_Bytes bytes = writer.Finish(inComment, &layout);
    return TestZip{std::string(bytes.begin(), bytes.end()), layout.centralOffset, layout.endOffset};
}
