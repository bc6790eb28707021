#pragma once
// The working folder (the current one) holds the record files and the settings file. When the
// program may not write in it, the user is told so once as the program starts, with the folder
// named: the record files there can be shown but not made or changed, and the settings are not
// kept.

void warnOfReadOnlyWorkingFolder();
