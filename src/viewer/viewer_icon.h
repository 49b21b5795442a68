#pragma once
// The viewer windows' icon "ICON_2". Registered once, before the first
// viewer fills in its window class.
void RegisterViewerIcon();
