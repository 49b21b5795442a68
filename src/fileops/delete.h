#pragma once
// Delete: the selected entries, a selected directory with everything below
// it. DeleteCommand is TFileWindow's response to command 201 and
// DeleteEntry the walker's hook (declared with their classes).
