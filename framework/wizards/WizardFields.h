#pragma once

class RView;
struct DataPage;
struct PageAnswers;
struct WizardState;

// The fields of a data page: one view per item, built from its kind's template of the
// wizard's file and spread evenly down the field frame.
//   'edit' 9507: label 'Labl', text 'Strg' (the first one takes the keys);
//   'fixe' 9505, 'nmbr' 9508: label 'Labl', number 'Valu', suffix 'Post';
//   'unit' 9506: label 'Labl', number 'Valu';
//   'pict' 9504: the picture 'ValP', sized to the picture and centred.
// Number fields show and read their value as text: 'nmbr' an integer, 'fixe' and 'unit'
// a 16.16 value with two decimals, each held within the item's minimum and maximum.
// Another kind raises -1.
void BuildFields(WizardState& state, const DataPage& page, RView* frame);
// Every field in order: a number adds its value ('nmbr' shifted into 16.16), a text a
// copy of its text.
void CollectValues(const WizardState& state, const DataPage& page, PageAnswers& answers);
// Removes and frees the fields.
void RemoveFields(WizardState& state);
