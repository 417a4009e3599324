// The panel "Model fit" under the program's window: it reads the window's Observed fields and
// shows the models' table and plot that vemol_fit_panel_update computes from them.
mergeInto(LibraryManager.library, {
    $VemolFitPanel: {
        panel: null,
        styles: '.vemol-fit { margin: 0 16px 16px; padding: 8px 12px 12px; background: #fff; border: 1px solid #1f3f55; box-shadow: 2px 3px 10px rgba(0, 0, 0, 0.35); }' +
            '.vemol-fit-head { display: flex; flex-wrap: wrap; align-items: baseline; gap: 12px; }' +
            '.vemol-fit-title { margin: 0; font-size: 15px; }' +
            '.vemol-fit-hint { color: #444; }' +
            '.vemol-fit-problem { margin: 8px 0 0; color: #a01010; font-weight: 600; }' +
            '.vemol-fit-problem:empty { display: none; }' +
            '.vemol-fit-table { margin: 8px 0 0; overflow-x: auto; font: 12px/1.3 "Consolas", "DejaVu Sans Mono", "Liberation Mono", monospace; }' +
            '.vemol-fit-table:empty { display: none; }' +
            '.vemol-fit-plot svg { display: block; max-width: 100%; height: auto; margin-top: 8px; }',
        field: function(id) {
            return document.querySelector('.vemol-window input[data-id="' + id + '"]');
        },
        text: function(pointer, length) {
            return new TextDecoder().decode(HEAPU8.subarray(pointer, pointer + length));
        },
        make: function(tag, className, parent) {
            var element = document.createElement(tag);
            element.className = className;
            parent.appendChild(element);
            return element;
        },
    },

    vemol_fit_panel_create__deps: ['$VemolFitPanel'],
    vemol_fit_panel_create: function(ids, count) {
        var observed = Array.from(HEAP32.subarray(ids >> 2, (ids >> 2) + count), String);
        var make = VemolFitPanel.make;
        make('style', '', document.head).textContent = VemolFitPanel.styles;
        var panel = make('section', 'vemol-fit', document.body);
        panel.setAttribute('aria-label', 'Model fit');
        var head = make('div', 'vemol-fit-head', panel);
        make('h2', 'vemol-fit-title', head).textContent = 'Model fit';
        make('span', 'vemol-fit-hint', head).textContent =
            'from the Observed fields 1 x to 8 x, updated as you type; a blank field counts 0';
        var problem = make('p', 'vemol-fit-problem', panel);
        problem.setAttribute('role', 'status');
        make('pre', 'vemol-fit-table', panel);
        make('div', 'vemol-fit-plot', panel);
        VemolFitPanel.panel = panel;
        var update = function() { _vemol_fit_panel_update(); };
        // Typing into an Observed field updates the panel, and so does a press in the window
        // (Clear All), once the window's own handler is done; the window never learns of it.
        document.addEventListener('input', function(event) {
            if (observed.indexOf(event.target.dataset.id) >= 0 && event.target.closest('.vemol-window')) update();
        });
        document.addEventListener('click', function(event) {
            if (event.target.closest('.vemol-window')) update();
        });
    },

    vemol_fit_panel_field_length__deps: ['$VemolFitPanel'],
    vemol_fit_panel_field_length: function(id) {
        var field = VemolFitPanel.field(id);
        return field ? new TextEncoder().encode(field.value).length : 0;
    },

    vemol_fit_panel_field_read__deps: ['$VemolFitPanel'],
    vemol_fit_panel_field_read: function(id, out, length) {
        var field = VemolFitPanel.field(id);
        if (field) HEAPU8.set(new TextEncoder().encode(field.value).subarray(0, length), out);
    },

    vemol_fit_panel_show__deps: ['$VemolFitPanel'],
    vemol_fit_panel_show: function(problem, problemLength, table, tableLength, svg, svgLength) {
        var panel = VemolFitPanel.panel;
        panel.querySelector('.vemol-fit-problem').textContent = VemolFitPanel.text(problem, problemLength);
        panel.querySelector('.vemol-fit-table').textContent = VemolFitPanel.text(table, tableLength);
        var plot = panel.querySelector('.vemol-fit-plot');
        plot.textContent = '';
        if (svgLength > 0) {
            var document_ = new DOMParser().parseFromString(VemolFitPanel.text(svg, svgLength), 'image/svg+xml');
            plot.appendChild(document.importNode(document_.documentElement, true));
        }
    },
});
