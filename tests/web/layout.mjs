// The 41 controls of the main window as the desktop programs show them: kind, identifier,
// text, place in the client area, input limit and the name assistive tools read.
const row = (kind, id, text, x, y, width, height, inputLimit = 0, name = text) =>
    ({ kind, id, text, x, y, width, height, inputLimit, name });

export const layout = [
    row('button', 101, 'Compute',         340,  90, 100,  24),
    row('button', 102, 'Print into file', 340, 120, 100,  24),
    row('button', 170, 'Clear All',       340, 150, 100,  24),
    row('button', 171, 'Close',           340, 230, 100,  24),
    row('button', 172, 'Help',            340, 180, 100,  24),
    row('label',  103, 'Vemol for Windows 1.0 \u00a9 the Vemol authors', 20, 5, 420, 22),
    row('label',  104, 'S =',              70,  35,  20,  22),
    row('label',  105, 'R =',             170,  35,  20,  22),
    row('label',  106, '1 x',              60,  90,  40,  22),
    row('label',  107, '2 x',              60, 115,  40,  22),
    row('label',  108, '3 x',              60, 140,  40,  22),
    row('label',  109, '4 x',              60, 165,  40,  22),
    row('label',  113, '5 x',              60, 190,  40,  22),
    row('label',  114, '6 x',              60, 215,  40,  22),
    row('label',  115, '7 x',              60, 240,  40,  22),
    row('label',  116, '8 x',              60, 265,  40,  22),
    row('label',  110, 'Captured',         20,  65, 100,  22),
    row('label',  111, 'N =',              60, 300,  40,  22),
    row('label',  112, 'SE =',             58, 325,  40,  22),
    row('field',  120, '', 100,  35,  60, 22,  9, 'S'),
    row('field',  121, '', 200,  35,  60, 22,  9, 'R'),
    ...[122, 123, 124, 125, 132, 133, 134, 135].map((id, k) =>
        row('field', id, '', 100, 90 + 25 * k, 60, 22, 9, `Captured ${k + 1} x, observed`)),
    ...[126, 127, 128, 129, 136, 137, 138, 139].map((id, k) =>
        row('field', id, '', 190, 90 + 25 * k, 135, 22, 9, `Captured ${k + 1} x, estimated`)),
    row('field',  130, '',  90, 300, 140, 22, 19, 'N'),
    row('field',  131, '',  90, 325, 140, 22, 19, 'SE'),
    row('frame',  150, 'Observed',         90,  70,  80, 225),
    row('frame',  151, 'Estimated',       180,  70, 155, 225),
];
