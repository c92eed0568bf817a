#pragma once

// Files the dialog item classes and the buttons with the class registry and maps the
// class IDs of dialog templates to their class names ('dlog' "RDlogView", 'butn'
// "RButton", 'stat' "RStaticText", 'chkb' "RCheckBox", 'radb' "RRadio", 'clus'
// "RGroupView", 'edit' "REditText", 'nmbr' "REditNumber", 'popp' "RPopupView", 'icon'
// "RIcon", 'sicn' "RSmallIcon", 'pict' "RPicture"). Linking it also files the auto-dim
// behaviour and the standard dialog window. The application runs it while it initialises
// the framework units.
void InitDialogItemUnit();
