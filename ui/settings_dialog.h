// Settings dialog, shell integration and About box.
#pragma once
void RunSettingsDialog();
void RunAboutBox();
