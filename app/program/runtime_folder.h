#pragma once
// The folder of the user's running programs (XDG_RUNTIME_DIR) that Qt looks into while the
// application object is made. A login session gives one; without a session (root at a console,
// over ssh or in a container) Qt makes "runtime-<user>" in the temporary folder itself and warns
// on every start. This gives it that folder beforehand, so nothing is said.

// Call before the application object is made. Nothing changes when the variable is set, or when
// the folder is not one that only this user can enter (Qt then says what is wrong with it).
void provideRuntimeFolder();
