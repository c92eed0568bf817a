/*
 * Declares the resets through which areas of winsys put their own state back. The order here means
 * nothing; ResetWinsys sets the order in which they run.
 */
#pragma once

// Internal to winsys: each area clears its own state for ResetWinsys.
void ResetSystemColours();
void ResetClasses();
void ResetMessageQueue();
void ResetHooks();
void ResetTimers();
void ResetFocusState();
void ResetInputState();
void ResetMouseState();
void ResetCursors();
void ResetCaret();
void ResetWindowScrollBars();
void ResetIcons();
void ResetScript();
void ResetRecords();
void ResetDrops();
void ResetMdiClients();
void ResetModules();
void ResetReportedVersion();
void ResetHelp();
void ResetDialogBaseUnits();
void ResetClipboard();
void ResetGlobalMemory();
void ResetProfile();
void ResetPrinting();
