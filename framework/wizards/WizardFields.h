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
// 'Valu' is an integer field (REditNumber) for 'nmbr' and a 16.16 one (TFixedNumberText)
// for 'fixe' and 'unit', given the item's limits and value; 'ValP' is an icon control. A
// template without the subviews its kind needs raises -5, another kind -1.
void BuildFields(WizardState& state, const DataPage& page, RView* frame);
// Every field in order: a number adds its value ('nmbr' shifted into 16.16), a text a
// copy of its text.
void CollectValues(const WizardState& state, PageAnswers& answers);
// Removes and frees the fields.
void RemoveFields(WizardState& state);
