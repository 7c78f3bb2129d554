#include "console/file_channel.h"

// Placeholder until the file channel lands: every open fails as "not found".
void openForReading(FileChannel& c, const TextLine&)
{
    *c.errorStatus = fileStatus::fileNotFound;
}
void openPathForReading(FileChannel& c, const char*)
{
    *c.errorStatus = fileStatus::fileNotFound;
}
void createForWriting(FileChannel& c, const TextLine&)
{
    *c.errorStatus = fileStatus::accessDenied;
}
void readBytes(FileChannel& c, void*, std::size_t)
{
    *c.errorStatus = fileStatus::notOpenForReading;
}
void writeBytes(FileChannel& c, const void*, std::size_t)
{
    *c.errorStatus = fileStatus::notOpenForWriting;
}
void readCharacter(FileChannel& c, TextLine& d)
{
    d.clear();
    *c.errorStatus = fileStatus::notOpenForReading;
}
void readTextLine(FileChannel& c, TextLine& d)
{
    d.clear();
    *c.errorStatus = fileStatus::notOpenForReading;
}
void closeFile(FileChannel& c)
{
    *c.errorStatus = fileStatus::closeWithoutFile;
}
