/*
 * Starts the program under a title carrying the version, passing a callback that runs the main
 * window.
 */
#include "core/datamodule/startup/Program.h"
#include "workspace/ProgramStart.h"
#include "workspace/ProgramWindow.h"

int main(int argc, char** argv)
{
    return quarvo::workspace::startProgram(argc, argv, QStringLiteral("Quarvo " QUARVO_VERSION_TEXT), [] {
        return quarvo::core::runProgram(quarvo::workspace::programMainWindow());
    });
}
