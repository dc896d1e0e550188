// Find all over the open tabs and find in files.
#pragma once

void RunFindAll();
