#pragma once

// Copies every extended attribute of the file at `from` (access control lists, security labels,
// user attributes) onto the open file `to`. 0 when everything the file systems hold was copied
// (a file system without extended attributes has none to copy); EPERM or EACCES when this user
// may not set one of them; another errno when copying failed.
int CopyExtendedAttributes(const char* from, int to);
